#pragma once
// The translator's result box. A line is laid out whole, and one of a
// megabyte holds the IDE for seconds: the box shows a long line broken into
// blocks of `lineChars` characters, so only what is in sight is laid out.
// Its text leaves the box whole, copied, cut, dragged or taken: the breaks
// the box made are never the person's.

#include "platform/vcl/Memo.h"

#include <QString>

class TResultBox : public TMemo {
    Q_OBJECT
public:
    TResultBox(int lineChars, QWidget* parent);

    // Lines separated by "\n".
    void ShowText(const QString& text);
    // What the box holds, as the person sees it, without its own breaks.
    QString ShownText() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The text between two positions of the document, without the box's breaks.
    QString TextBetween(int from, int to) const;

    const int FLineChars;
};
