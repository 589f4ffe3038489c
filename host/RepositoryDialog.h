#pragma once
// The object repository as File, New, Other... shows it: a tab per page, a
// row per wizard with its glyph, name, author and comment. OK or a double
// click picks the wizard; the caller runs it once the dialog is closed.

#include "host/Repository.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QTabWidget;
class QTreeWidget;

class TRepositoryDialog : public QDialog {
    Q_OBJECT
public:
    TRepositoryDialog(std::vector<TRepositoryItem> items, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return FPages; }
    // The item chosen on the current page; nullptr for none.
    const TRepositoryItem* Selected() const;

private:
    QTreeWidget* PageNamed(const QString& caption);
    void SelectionChanged();

    std::vector<TRepositoryItem> FItems;
    QTabWidget* FPages;
    QDialogButtonBox* FButtons;
};
