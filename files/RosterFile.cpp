// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/RosterFile.h"

#include "core/Tracker.h"
#include "files/LineSplitter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace orvanel {

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

FileError::FileError(const QString& text)
    : Failure(text.toStdString())
    , text_(text)
{ }

std::optional<FileError> LoadRosterFrom(Tracker& tracker, QIODevice& device, const QString& name)
{
    // Reading stops one line past what the roster can take: that line is the
    // one the roster refuses, and nothing after it is needed.
    constexpr std::size_t kEnough = Tracker::kMaxLines + 1;
    LineSplitter splitter;
    std::vector<std::string> lines;
    std::array<char, std::size_t{64} * 1024> buffer{};
    std::optional<FileError> failure;
    while (lines.size() < kEnough) {
        const qint64 got = device.read(buffer.data(), buffer.size());
        if (got < 0) {
            failure.emplace(
                QObject::tr("Unable to read all of the roster file \"%1\": %2").arg(Shown(name), device.errorString()));
            break;
        }
        if (got == 0)
            break;
        if (!splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), lines))
            break;
    }
    splitter.Finish(lines);
    if (lines.size() > kEnough)
        lines.resize(kEnough);
    tracker.ClearLines();
    tracker.AddLines(std::move(lines));
    return failure;
}

std::optional<FileError> LoadRosterFile(Tracker& tracker, const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        tracker.ClearLines();
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QObject::tr("Unable to open the roster file \"%1\": %2").arg(Shown(path), file.errorString()));
    return LoadRosterFrom(tracker, file, path);
}

void SaveRosterFile(const Tracker& tracker, const QString& path)
{
    const std::string bytes = JoinRosterLines(tracker.Roster());
    QSaveFile file(path);
    const auto fail = [&](const QString& reason) {
        file.cancelWriting();
        throw FileError(QObject::tr("Unable to save the roster file \"%1\": %2").arg(Shown(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
}

QString RosterFileName(const QString& chosen)
{
    for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
        const QChar c = chosen[i];
        if (c == u'.')
            return chosen.left(i) + QStringLiteral(".orv");
        if (c == u'/')
            break;
#ifdef Q_OS_WIN
        if (c == u'\\' || c == u':')
            break;
#endif
    }
    return chosen + QStringLiteral(".orv");
}

std::optional<QString> RosterArgument(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return std::nullopt;
    return arguments[1];
}

} // namespace orvanel
