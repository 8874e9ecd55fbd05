#pragma once

#include "clipboard/ClipEntry.h"
#include "ui/SpokenListView.h"

#include <optional>

namespace norvelle {

class ClipListModel;

// A list of clips over a ClipListModel, each drawn by the subclass's delegate. Qt's view gives
// the keyboard, the current clip, scrolling and what a screen reader hears; this adds what
// pointer users know from the clip lists: the highlight follows the clip under the pointer (by
// clip id, cleared by any leave or hiding), and a press and release over the same place is a
// click on the clip pressed, even when clips arrived in between and moved it.
class ClipListView : public SpokenListView {
    Q_OBJECT
public:
    // The part of an item outside its buttons.
    static constexpr int body = -1;

    explicit ClipListView(QWidget* parent = nullptr);

    void setEntries(const QList<ClipEntry>& entries);
    const QList<ClipEntry>& entries() const;
    std::optional<QUuid> hoveredID() const { return m_hoveredID; }
    bool isHovered(int index) const;
    // The index of the clip `id` in entries(), or -1.
    int indexOf(const QUuid& id) const;
    // The row the keyboard is on; -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);

    // Where item `index` is drawn, in the viewport, which is where the view is.
    QRect itemRect(int index) const;

signals:
    // A click on the clip `id`: on its body or on the button numbered `part`.
    void clicked(const QUuid& id, int part);

protected:
    // The button of item `index` under `position`, or body.
    virtual int partAt(int index, QPoint position) const = 0;
    // Where button `part` of item `index` is; the item itself for body.
    virtual QRect partRect(int index, int part) const = 0;
    // The margins around the drawn item `index` within its row of the view.
    virtual QMargins itemMargins(int index) const = 0;
    // A press went down on the clip at `index`.
    virtual void pressed(int) { }

    struct Target {
        int index = -1;
        int part = body;
    };
    Target targetAt(QPoint position) const;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void hideEvent(QHideEvent* event) override;
    // Letters typed do not jump between clips.
    void keyboardSearch(const QString&) override { }

private:
    // The window's keyboard focus ring goes around the current item, kept within the part of the
    // list in sight.
    void placeFocusMark();
    void setHoveredID(std::optional<QUuid> id);
    // The clip under the pointer at `position` is highlighted.
    void hoverAt(QPoint position);

    ClipListModel* m_model;
    std::optional<QUuid> m_hoveredID;
    // What a press went down on: the clip, not its row, which a new clip can shift.
    struct Press {
        QUuid id;
        int part = body;
        QRect area;
    };
    std::optional<Press> m_pressed;
};

} // namespace norvelle
