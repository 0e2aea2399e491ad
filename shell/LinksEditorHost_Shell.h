#pragma once

class LinksEditorHost;

// The shell's side of the links editor: help topics, and the menus after a save.
LinksEditorHost& shellLinksEditorHost();

// Commits the open links editor's property panel into the link list, as a change of selection
// would (also while its closing question is open); the exit runs this before the links file is
// written.
void commitOpenLinksEditor();
