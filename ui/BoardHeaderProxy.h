// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QIdentityProxyModel>

namespace orvanel {

// The board's rows as its table shows them: each row headed by the
// character's name, so that the name stays in view while the phases scroll
// and a screen reader reads it as the row's header. The one due next is
// headed in bold with an arrow. Everything else is the board's model as it
// is; the Name column itself is left for the view to hide.
class BoardHeaderProxy : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit BoardHeaderProxy(QAbstractItemModel* board, QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace orvanel
