#pragma once

#include "LinkNotation.h"
#include "TestServices.h"

#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"

#include <gtest/gtest.h>

// A fresh link list, program category and editor model, with the test doubles installed.
class LinksEditorFixture : public ::testing::Test
{
protected:
    LinksEditorFixture()
    {
        Module1::resetLinkGlobals();
        Module1::Build_SystemLinks();
        resetLinksEditor();
    }
    ~LinksEditorFixture() override { resetLinksEditor(); }

    // Opens the model on `notation` followed by `spare` empty entries, with row `selected`.
    LinksEditorModel& open(const QString& notation, int selected = -1, int spare = 5)
    {
        Module1::Global_LinkArray() = linknotation::list(notation, spare);
        LinksEditorModel& m = linksEditor();
        m.Open();
        if (selected >= 0)
            m.SelectItem(selected);
        return m;
    }

    testsupport::TestServices ts;
};
