#pragma once

#include "links/LinksData.h"

#include <memory>

namespace Module1 {

// The root of the link tree: the top menu's content. Empty until the first build.
extern std::shared_ptr<LinksData> Links_Root;

// Builds Links_Root anew from Global_LinkArray followed by Global_SystemLinks. Leaves the list
// with its end marker and 21 spare entries behind it. Called at start-up and when the links
// editor saves.
void Build_LinksTree();

} // namespace Module1
