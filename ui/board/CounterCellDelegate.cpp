// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/CounterCellDelegate.h"

#include "core/Limits.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace orvanel {

namespace {

// The editor keeps the keys it is typed with: Esc leaves the cell, not the
// board, and the board's one-key commands (Space, H, A...) are text here.
class DamageEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier
                || key->modifiers() == Qt::KeypadModifier) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
};

} // namespace

QWidget* CounterCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new DamageEditor(parent);
    editor->setObjectName(QStringLiteral("damageEditor"));
    editor->setFrame(false);
    editor->setMaxLength(kMaxTypedDamage);
    editor->setAccessibleName(tr("Damage to %1: 7 takes 7 off, +5 heals 5, =12 sets 12")
                                  .arg(index.model()->headerData(index.column(), Qt::Horizontal).toString()));
    return editor;
}

void CounterCellDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    // Opened by a key, the view types that key in after this.
    static_cast<QLineEdit*>(editor)->clear();
}

void CounterCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    emit typed(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
}

} // namespace orvanel
