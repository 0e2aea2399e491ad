#!/usr/bin/env bash
# Tries check-layers.sh on small trees: a clean one passes, each planted include fails.
# Usage: check-layers-test.sh QTCORE_INCLUDE_DIR
set -euo pipefail

qtcore=${1:?Qt Core include folder}
check="$(dirname "$0")/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# A tree the layer rules allow.
clean_tree() {
    rm -rf "${tree:?}"/*
    mkdir -p "$tree"/{engine,notes,platform/gui,links/gui,widgets,shell}
    printf '#include <QString>\n#include <QtCore/QList>\n#include "platform/Clock.h"\n' >"$tree/engine/Rule.h"
    printf '#include <QWidget>\n#include "engine/Rule.h"\n' >"$tree/platform/gui/Window.cpp"
    printf '#include <QPainter>\n#include "widgets/wbButton.h"\n' >"$tree/links/gui/Menu.cpp"
    printf '#include <QWidget>\n#include "platform/gui/Colors.h"\n' >"$tree/widgets/Kit.h"
    printf '#include "widgets/Kit.h"\n#include "links/gui/Menu.h"\n' >"$tree/shell/Main.cpp"
}

expect() {
    local want=$1 what=$2 rc=0
    "$check" "$tree" "$qtcore" >/dev/null || rc=$?
    if [[ $want == pass && $rc -ne 0 ]] || [[ $want == fail && $rc -ne 1 ]]; then
        echo "FAILED: $what (exit $rc, wanted $want)"
        failures=$((failures + 1))
    fi
}

# Each planted line, the file it goes into, and what the check must say.
plant() {
    clean_tree
    printf '%s\n' "$2" >>"$tree/$1"
    expect fail "$2 in $1"
}

clean_tree
expect pass "the clean tree"
plant engine/Rule.h '#include <QWidget>'
plant engine/Rule.h '#include <QColor>'
plant engine/Rule.h '#include <QtGui/QImage>'
plant engine/Rule.h '  #  include <QApplication>'
plant engine/Rule.h '#include "widgets/Kit.h"'
plant engine/Rule.h '#include "shell/Main.h"'
plant engine/Rule.h '#include "links/gui/Menu.h"'
plant engine/Rule.h '#include "platform/gui/Colors.h"'
plant notes/Note.cpp '#include <QFont>'
plant widgets/Kit.h '#include "shell/Main.h"'
plant links/gui/Menu.cpp '#include "shell/Main.h"'

[[ $failures -eq 0 ]] && echo "check-layers.sh: every case as expected"
exit $(( failures > 0 ))
