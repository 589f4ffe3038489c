/*
 * Builds the dialog from a list of items and reports which one is chosen. The constructor sorts
 * the items into tabs by page name, and each row carries its item's index in FItems, which
 * Selected turns back into a pointer. Any change of tab or selection goes through
 * SelectionChanged, which keeps OK enabled just while Selected finds something.
 */
#include "host/RepositoryDialog.h"

#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/ShellIcons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

TRepositoryDialog::TRepositoryDialog(std::vector<TRepositoryItem> items, QWidget* parent)
    : QDialog(parent),
      FItems(std::move(items)),
      FPages(new QTabWidget(this)),
      FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QStringLiteral("New Items"));
    setObjectName(QStringLiteral("RepositoryDialog"));
    FPages->setObjectName(QStringLiteral("Pages"));
    for (std::size_t index = 0; index < FItems.size(); ++index) {
        const TRepositoryItem& item = FItems[index];
        auto* row = new QTreeWidgetItem(
            PageNamed(FromAnsi(item.Page)),
            {FromAnsi(item.Name), FromAnsi(item.Author), FromAnsi(item.Comment)});
        row->setIcon(0, IconOf(item.Glyph));
        // The index ties the row to its item, so FItems must not be reordered or shortened once
        // the rows exist.
        row->setData(0, Qt::UserRole, static_cast<int>(index));
    }
    // Names and authors show whole; the comment takes the rest.
    for (int index = 0; index < FPages->count(); ++index) {
        auto* page = static_cast<QTreeWidget*>(FPages->widget(index));
        page->resizeColumnToContents(0);
        page->resizeColumnToContents(1);
    }
    // Each page keeps its own selection, so a change of tab can change the answer of Selected
    // without any row being clicked.
    connect(FPages, &QTabWidget::currentChanged, this, &TRepositoryDialog::SelectionChanged);
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addWidget(FButtons);
    resize(520, 360);
    // Sets the first state of OK: the tabs were added before currentChanged was connected, so no
    // signal has done it yet.
    SelectionChanged();
}

// Finds the tab by its exact caption or adds one at the end, so tabs stand in the order their
// pages first occur among the items.
QTreeWidget* TRepositoryDialog::PageNamed(const QString& caption) {
    for (int index = 0; index < FPages->count(); ++index) {
        if (FPages->tabText(index) == caption) {
            return static_cast<QTreeWidget*>(FPages->widget(index));
        }
    }
    auto* page = new QTreeWidget(FPages);
    page->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Author"), QStringLiteral("Comment")});
    page->setRootIsDecorated(false);
    page->setIconSize(QSize(32, 32));
    connect(page, &QTreeWidget::itemSelectionChanged, this, &TRepositoryDialog::SelectionChanged);
    connect(page, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    FPages->addTab(page, caption);
    return page;
}

const TRepositoryItem* TRepositoryDialog::Selected() const {
    const auto* page = static_cast<const QTreeWidget*>(FPages->currentWidget());
    // With no items there are no tabs and currentWidget is null, which counts as nothing selected.
    const QList<QTreeWidgetItem*> rows = page ? page->selectedItems() : QList<QTreeWidgetItem*>();
    if (rows.isEmpty()) {
        return nullptr;
    }
    // Points into FItems, so the result is good only as long as the dialog lives.
    return &FItems[static_cast<std::size_t>(rows.first()->data(0, Qt::UserRole).toInt())];
}

void TRepositoryDialog::SelectionChanged() {
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(Selected() != nullptr);
}
