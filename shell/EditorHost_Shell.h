#pragma once

class EditorHost;

// The shell's side of the reminder editor's host: delivery, help pages, the session's end and
// the Sound page's test player.
EditorHost& shellEditorHost();
