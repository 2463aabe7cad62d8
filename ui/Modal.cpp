// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Modal.h"

#include "files/FileError.h"
#include "files/Text.h"

#include <QDialog>
#include <QMessageBox>
#include <exception>

namespace orvanel {

namespace {
ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

void ShowError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvanel"), message + u'.', QMessageBox::Ok,
        parent ? parent->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleName(QStringLiteral("Orvanel error"));
    RunModal(box);
}

void ShowCurrentFailure(QWidget* parent)
{
    QString message;
    try {
        throw;
    } catch (const FileError& e) {
        message = e.Text();
    } catch (const Failure& e) {
        message = ToQString(e.what());
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QObject::tr("Unexpected failure");
    }
    ShowError(parent, message);
}

} // namespace orvanel
