// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/BoardOutput.h"

#include "files/RosterFile.h"
#include "session/Exports.h"
#include "session/Session.h"
#include "ui/dialogs/Modal.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace orvanel {

namespace {

// Turns the log and the board into files, printed pages, a preview or a PDF. Actions built in the
// constructor lead to the slots: an export asks for a name and passes it with the options to the
// session's export functions, while print, preview and PDF first set the paper, then paint the
// HTML page by page. The tick of includeHiddenAction_ is the state they share, read anew each time
// output is made. A name dialog cancelled gives nullopt, and the caller returns quietly; a value
// returned by a write is thrown on.
std::optional<FileName> askExportName(QWidget* parent, const QString& title, const QStringList& filters,
    const QStringList& suffixes, const QString& objectName)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // filterSelected comes only when the type is changed, so the first type's suffix is set by
    // hand here.
    dialog.setDefaultSuffix(suffixes.value(0));
    // The type chosen names the file, where the name has none of its own.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, suffixes](const QString& f) {
        // Filters and suffixes pair by position: the third filter, index 2, takes the third
        // suffix. A filter not found gives -1, for which value() returns an empty string, not a
        // crash.
        dialog.setDefaultSuffix(suffixes.value(static_cast<int>(filters.indexOf(f))));
    });
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogFileName(dialog.selectedFiles().constFirst(), FileUse::Save);
}

// Must match the count of Printed and the length of the three action arrays, since the loops index
// them by it.
constexpr int kPrinted = 2;

} // namespace

// The window is the QObject parent and so deletes this object; the actions are children of this
// object and go with it.
BoardOutput::BoardOutput(Session& session, QWidget* window)
    : QObject(window)
    , session_(session)
    , window_(window)
    , exportLogAction_(addAction(tr("Export Log\u2026"), QStringLiteral("exportLogAction")))
    , exportBoardAction_(addAction(tr("Export Board\u2026"), QStringLiteral("exportBoardAction")))
    , includeHiddenAction_(addAction(tr("Include hidden"), QStringLiteral("includeHiddenAction")))
{
    includeHiddenAction_->setCheckable(true);
    includeHiddenAction_->setToolTip(tr("Exports and prints hold the characters hidden from the players."));
    connectGuarded(exportLogAction_, &QAction::triggered, window_, [this] { exportLog(); });
    connectGuarded(exportBoardAction_, &QAction::triggered, window_, [this] { exportBoard(); });
    for (int i = 0; i < kPrinted; ++i) {
        // The index doubles as the enum's value: 0 is Board, 1 is Log. addTo relies on the same
        // order, so reordering Printed would swap the menus' actions.
        const Printed printed = static_cast<Printed>(i);
        const QString of = printed == Printed::Board ? QStringLiteral("Board") : QStringLiteral("Log");
        printAction_[i] = addAction(tr("Print\u2026"), QStringLiteral("print%1Action").arg(of));
        previewAction_[i] = addAction(tr("Print Preview\u2026"), QStringLiteral("preview%1Action").arg(of));
        pdfAction_[i] = addAction(tr("Export as PDF\u2026"), QStringLiteral("pdf%1Action").arg(of));
        connectGuarded(printAction_[i], &QAction::triggered, window_, [this, printed] { print(printed); });
        connectGuarded(previewAction_[i], &QAction::triggered, window_, [this, printed] { preview(printed); });
        connectGuarded(pdfAction_[i], &QAction::triggered, window_, [this, printed] { exportPdf(printed); });
    }
    printAction_[0]->setShortcut(QKeySequence::Print);
    // A shortcut answers only through a widget that holds its action, so the window gets it as
    // well as the menu.
    window_->addAction(printAction_[0]);
}

QAction* BoardOutput::addAction(const QString& text, const QString& name)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    return action;
}

void BoardOutput::addTo(QMenu* menu)
{
    menu->addSeparator();
    menu->addActions({exportLogAction_, exportBoardAction_, includeHiddenAction_});
    menu->addSeparator();
    for (int i = 0; i < kPrinted; ++i) {
        QMenu* sub = menu->addMenu(i == 0 ? tr("Print the &Board") : tr("Print the &Log"));
        sub->setObjectName(i == 0 ? QStringLiteral("printBoardMenu") : QStringLiteral("printLogMenu"));
        sub->addActions({printAction_[i], previewAction_[i], pdfAction_[i]});
    }
}

void BoardOutput::exportLog()
{
    const auto name
        = askExportName(window_, tr("Export Log"), {tr("Markdown (*.md)"), tr("Web page (*.html)"), tr("CSV (*.csv)")},
            {"md", "html", "csv"}, QStringLiteral("exportLogDialog"));
    if (!name)
        return;
    ExportOptions options;
    options.includeHidden = includeHiddenAction_->isChecked();
    // Qualified, as the member of the same name would hide the free function.
    if (const auto unsynced = orvanel::exportLog(session_, *name, options))
        throw *unsynced;
}

void BoardOutput::exportBoard()
{
    const auto name = askExportName(window_, tr("Export Board"), {tr("Web page (*.html)"), tr("CSV (*.csv)")},
        {"html", "csv"}, QStringLiteral("exportBoardDialog"));
    if (!name)
        return;
    ExportOptions options;
    options.includeHidden = includeHiddenAction_->isChecked();
    if (const auto unsynced = orvanel::exportBoard(session_, *name, options))
        throw *unsynced;
}

QString BoardOutput::html(Printed printed) const
{
    ExportOptions options;
    options.includeHidden = includeHiddenAction_->isChecked();
    return QString::fromUtf8(printed == Printed::Board ? boardExport(session_, ExportFormat::Html, options)
                                                       : logExport(session_, ExportFormat::Html, options));
}

QString BoardOutput::header(Printed printed) const
{
    const QString what = printed == Printed::Board ? tr("Turn Chart") : tr("Combat log");
    // The date is that of the day of output, in the locale's short form, not one kept with the
    // combat.
    return tr("%1: %2, turn %3, %4")
        .arg(what, exportTitle(session_))
        .arg(session_.tracker().combat().turn())
        .arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void BoardOutput::setPaper(Printed printed, QPagedPaintDevice& device)
{
    // The paper of the locale: Letter where it is the custom, else A4.
    const QPageSize paper(
        QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
    // The margins are in millimetres: A4 landscape, 297 by 210, leaves 273 by 186 to paint on.
    device.setPageLayout(QPageLayout(paper, printed == Printed::Board ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}

void BoardOutput::paint(Printed printed, QPagedPaintDevice& device) const
{
    QTextDocument document;
    // Set before anything is measured, so the text is laid out at the device's resolution, not the
    // screen's.
    document.documentLayout()->setPaintDevice(&device);
    document.setHtml(html(printed));
    QPainter painter(&device);
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF page(0, 0, area.width(), area.height());
    QFont small = document.defaultFont();
    small.setPointSizeF(9);
    const QFontMetricsF metrics(small, &device);
    // Two lines' height is kept free at the top and again at the bottom: with a height of 40 and a
    // page of 2000, the body is 2000 - 160 = 1840.
    const qreal band = metrics.height() * 2;
    const QSizeF body(page.width(), page.height() - 2 * band);
    document.setPageSize(body);
    // The document's own margin is the page's.
    document.setDocumentMargin(0);
    // Counted only once page size and margin are set, since both move the page breaks.
    const int pages = document.pageCount();
    const QString head = header(printed);
    for (int at = 0; at < pages; ++at) {
        // The painter starts on a first page already; a call there would leave it blank.
        if (at > 0)
            device.newPage();
        painter.setFont(small);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, page.width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop, head);
        // At 1.4 heights the rule falls between the heading, which ends at 1, and the body, which
        // starts at 2.
        painter.drawLine(QPointF(0, metrics.height() * 1.4), QPointF(page.width(), metrics.height() * 1.4));
        painter.drawText(QRectF(0, page.height() - metrics.height(), page.width(), metrics.height()),
            Qt::AlignHCenter | Qt::AlignBottom, tr("Page %1 of %2").arg(at + 1).arg(pages));
        painter.save();
        // Slides the document up so this page's slice lands under the heading: with a band of 80
        // and a body of 1840, the second page moves by 80 - 1840 = -1760, and document row 1840 is
        // drawn at 80.
        painter.translate(0, band - at * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, at * body.height(), body.width(), body.height());
        // Black whatever the application's palette, whose text may be light in a dark theme.
        context.palette.setColor(QPalette::Text, Qt::black);
        // In document coordinates, so it must follow the translate; it keeps neighbouring pages'
        // lines out of the heading and the page number.
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip, or the next page's heading would be drawn displaced and
        // cut.
        painter.restore();
    }
}

void BoardOutput::print(Printed printed)
{
    QPrinter printer(QPrinter::HighResolution);
    setPaper(printed, printer);
    QPrintDialog dialog(&printer, window_);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (runModal(dialog) != QDialog::Accepted)
        return;
    // The dialog may have changed the paper or its direction; paint reads the layout from the
    // printer, so it follows.
    paint(printed, printer);
}

void BoardOutput::preview(Printed printed)
{
    QPrinter printer(QPrinter::HighResolution);
    setPaper(printed, printer);
    QPrintPreviewDialog dialog(&printer, window_);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    // Asked for at opening and again whenever the preview needs its pages anew, so paint must be
    // repeatable. Printing from the preview comes this way too, hence the dialog's result goes
    // unused.
    connect(
        &dialog, &QPrintPreviewDialog::paintRequested, this, [this, printed](QPrinter* to) { paint(printed, *to); });
    runModal(dialog);
}

void BoardOutput::exportPdf(Printed printed)
{
    const auto name
        = askExportName(window_, tr("Export as PDF"), {tr("PDF (*.pdf)")}, {"pdf"}, QStringLiteral("exportPdfDialog"));
    if (!name)
        return;
    // Made whole in memory, then written the way a roster is saved.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        // Before paint, which measures in device pixels: at 300 to the inch, 273 mm is about 3224.
        pdf.setResolution(300);
        pdf.setTitle(header(printed));
        pdf.setCreator(QStringLiteral("Orvanel"));
        setPaper(printed, pdf);
        paint(printed, pdf);
    }
    // The writer's block has ended, so the bytes are complete. Nothing above writes to the named
    // file, so a failure while painting leaves it as it was.
    if (const auto unsynced = replaceFile(*name, bytes.data().toStdString(), Links::Follow))
        throw *unsynced;
}

} // namespace orvanel
