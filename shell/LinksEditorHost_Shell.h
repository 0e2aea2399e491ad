#pragma once

class LinksEditorHost;

// The shell's side of the links editor: help topics, and the menus after a save.
LinksEditorHost& shellLinksEditorHost();
