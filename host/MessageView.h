#pragma once
// The host's Messages view ("消息"): a dock under the editor that lists the
// lines experts write, hidden until the first one comes. Double-click or
// Enter on a line that names a file and a line asks to go there; its
// context menu stops the line's tool, copies the line or clears the view.

#include "host/MessageModel.h"

#include <QDockWidget>

class QListView;

class TMessageView : public QDockWidget {
    Q_OBJECT
public:
    explicit TMessageView(QWidget* parent);

    TMessageModel& Model() const { return *FModel; }
    QListView* List() const { return FList; }
    // Shows the view at the first line; after that the user decides.
    void LineArrived();
    // Shows the view with the row in sight, if there is one.
    void ShowRow(int row);

signals:
    // `path` is absolute; column 0 names none.
    void FollowRequested(const QString& path, int line, int column);

private:
    void Follow(const QModelIndex& index);
    void ShowMenu(const QPoint& position);

    TMessageModel* FModel;
    QListView* FList;
    bool FArrived = false;
    // A view scrolled to its end follows the lines as they come.
    bool FAtEnd = true;
};
