/*
 * Connects the message model to a list view and turns the user's actions into signals and calls.
 * New rows reach the list through the model's signals, and the view scrolls along only if it was
 * at its end before they came. Rows may be reused at any later Append, so nothing here keeps a row
 * pointer beyond the call that fetched it.
 */
#include "host/MessageView.h"

#include "platform/vcl/Forms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QScrollBar>

TMessageView::TMessageView(QWidget* parent)
    : QDockWidget(QStringLiteral("消息"), parent),
      FModel(new TMessageModel(TMessageModel::kDefaultLimit, this)),
      FList(new QListView(this)) {
    setObjectName(QStringLiteral("MessageView"));
    FList->setObjectName(QStringLiteral("MessageList"));
    FList->setModel(FModel);
    FList->setUniformItemSizes(true);
    FList->setWordWrap(false);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    setWidget(FList);
    hide();
    connect(FList, &QListView::activated, this, &TMessageView::Follow);
    connect(FList, &QListView::customContextMenuRequested, this, &TMessageView::ShowMenu);
    // Must be read before the insertion, which can raise the maximum and make a view at its end
    // look scrolled up. A list that fits without scrolling has both values equal and counts as at
    // its end.
    connect(FModel, &TMessageModel::rowsAboutToBeInserted, this, [this] {
        const QScrollBar* bar = FList->verticalScrollBar();
        FAtEnd = bar->value() == bar->maximum();
    });
    connect(FModel, &TMessageModel::rowsInserted, this, [this] {
        if (FAtEnd) {
            FList->scrollToBottom();
        }
    });
}

void TMessageView::LineArrived() {
    if (!FArrived) {
        FArrived = true;
        show();
    }
}

// Row -1, LastRow's answer for none, gives an invalid index: the view is shown but not scrolled.
void TMessageView::ShowRow(int row) {
    FArrived = true;
    show();
    raise();
    const QModelIndex index = FModel->index(row);
    if (index.isValid()) {
        FList->scrollTo(index);
    }
}

void TMessageView::Follow(const QModelIndex& index) {
    const TMessageRow* row = FModel->RowAt(index.row());
    if (row && row->HasPlace()) {
        emit FollowRequested(row->Path, row->Line, row->Column);
    }
}

// popup() returns at once, and lines may come while the menu is open. The actions therefore
// capture a copy of the shown text and a weak group, which does not keep the expert's stop
// procedure alive. A click below the last line gives row -1 and a null row, leaving only the clear
// command enabled.
void TMessageView::ShowMenu(const QPoint& position) {
    const TMessageRow* row = FModel->RowAt(FList->indexAt(position).row());
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);

    const std::weak_ptr<TMessageGroupState> group =
        row ? row->Group : std::weak_ptr<TMessageGroupState>();
    QAction* stop = menu->addAction(QStringLiteral("停止"));
    const TMessageModel::TGroup owner = group.lock();
    stop->setEnabled(owner && owner->Stop);
    connect(stop, &QAction::triggered, this, Guard([group] {
                // Called from a copy: ending the tool may take the procedure away.
                if (const TMessageModel::TGroup state = group.lock(); state && state->Stop) {
                    const TMessageStopProc stopProc = state->Stop;
                    stopProc();
                }
            }));

    QAction* copy = menu->addAction(QStringLiteral("复制"));
    copy->setEnabled(row != nullptr);
    connect(copy, &QAction::triggered, this, [shown = row ? row->Shown() : QString()] {
        QGuiApplication::clipboard()->setText(shown);
    });

    QAction* clear = menu->addAction(QStringLiteral("清除"));
    connect(clear, &QAction::triggered, this, [this] { FModel->Clear(nullptr); });

    menu->popup(FList->viewport()->mapToGlobal(position));
}
