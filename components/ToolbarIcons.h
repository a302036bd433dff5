// components/ToolbarIcons.h — the pictures of toolbar buttons (the frame's and the source view's tag
// toolbar): the desktop theme's icon where the theme has one, else a small picture drawn at start.
#pragma once
#include <QIcon>
#include <QString>

namespace plovane {

// The picture for the toolbar item with this component name ("TBBold", "TBInsertTable", ...); an
// unknown name gives an empty icon.
QIcon ToolbarIcon(const QString& item);

}  // namespace plovane
