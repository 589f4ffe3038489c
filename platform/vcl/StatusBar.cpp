/*
 * Builds a status bar from sunken labels, added left to right and kept in that order.
 */
#include "platform/vcl/StatusBar.h"

#include "platform/winapi/AnsiQString.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

void TStatusBar::AddPanel(const std::string& text, int width) {
    auto* panel = new QLabel(FromAnsi(text), this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (!FPanels.empty()) {
        // The former last panel is pinned to the width it was added with, so only the new one
        // stretches.
        FPanels.back()->setFixedWidth(FPanels.back()->minimumWidth());
    }
    panel->setMinimumWidth(width);
    addWidget(panel, 1);
    FPanels.push_back(panel);
}
