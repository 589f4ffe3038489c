#pragma once
// A status bar of fixed-width panels, each with a text.

#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Appends a panel after the others, from the left.
    void AddPanel(const std::string& text, int width);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    QLabel* Panel(int index) const { return FPanels.at(index); }

private:
    std::vector<QLabel*> FPanels;
};
