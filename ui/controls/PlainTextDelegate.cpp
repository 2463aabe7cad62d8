// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/PlainTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace orvanel {

// Draws the entry in layers, each over the last: panel, mark, text, focus frame. The text goes
// through the layouts laidOut() keeps, so repainting a row need not lay its name out again.
void PlainTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The panel: the entry's background, or the selection's.
    item.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    // A mark beside the text, where the entry has one.
    if (!item.icon.isNull()) {
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
        item.icon.paint(painter, place, item.decorationAlignment);
    }
    // Read from the model again, as the item's own text was cleared for the panel.
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        // Disabled outranks active: a disabled entry is drawn so even in the active window.
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (option.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // A style's focus margin of 2 gives 3 here, so an area 100 wide leaves 94 for the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect inner = area.adjusted(margin, 0, -margin, 0);
        const QStaticText& laid = laidOut(text, item.font);
        const QSizeF size = laid.size();
        // A shortened text depends on the row's width, so it is drawn directly and not kept.
        if (size.width() > inner.width()) {
            painter->drawText(inner, static_cast<int>(item.displayAlignment) | Qt::TextSingleLine,
                item.fontMetrics.elidedText(text, Qt::ElideRight, inner.width()));
        } else {
            const QRect place = QStyle::alignedRect(item.direction, item.displayAlignment, size.toSize(), inner);
            painter->drawStaticText(place.topLeft(), laid);
        }
        painter->restore();
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(item);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = item.palette.color(QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// The reference holds only until the next call, which may clear or regrow the table.
const QStaticText& PlainTextDelegate::laidOut(const QString& text, const QFont& font) const
{
    // Bounded: a full roster's names do not all stay.
    constexpr qsizetype kKept = 4096;
    // Entries are keyed by text alone, so a new font drops them all. The size is tested before
    // inserting: the table can reach 4097, and the next call empties it.
    if (font != font_ || laidOut_.size() > kKept) {
        laidOut_.clear();
        font_ = font;
    }
    auto found = laidOut_.find(text);
    if (found == laidOut_.end()) {
        QStaticText laid(text);
        // Otherwise a name such as "<b>Ash</b>" would be taken as rich text.
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out in the painter's font now, so that size() is right when paint() compares
        // widths.
        laid.prepare(QTransform(), font);
        found = laidOut_.insert(text, laid);
    }
    return *found;
}

} // namespace orvanel
