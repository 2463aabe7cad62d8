// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The floor of the keys and clicks the key probe sends to Orvanel: a plain
// Qt list window over the tracker, the main window's size, which on Return
// steps the phase, on a click in the list shows the other order, each
// refilling its list, and on L reads, splits and sorts the next of two
// roster files, plainly. It tells its idle moments the way Orvanel does,
// with its teller.
#include "core/Random.h"
#include "core/Tracker.h"
#include "ui/main/IdleTeller.h"

#include "bench/PlainFloor.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <algorithm>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string readAll(const char* path)
{
    std::string bytes;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return bytes;
}

// Lines end with CR LF or a lone CR.
std::vector<std::string> split(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\r', at);
        if (end == std::string::npos)
            end = bytes.size();
        lines.emplace_back(bytes, at, end - at);
        at = end + 1;
        if (at < bytes.size() && bytes[at] == '\n')
            ++at;
    }
    return lines;
}

unsigned char fold(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<unsigned char>(u + 32);
    return u;
}

bool caseBlindLess(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

class Floor : public orvanel::bench::PlainWindow {
public:
    Floor(std::vector<const char*> files)
        : files_(std::move(files))
        , tracker_(std::make_unique<orvanel::SeededRandom>(1))
    {
        setWindowTitle(QStringLiteral("Orvanel floor"));
        std::vector<std::string> lines = split(readAll(files_.front()));
        std::stable_sort(lines.begin(), lines.end(), caseBlindLess);
        tracker_.assignLines(std::move(lines));
        tracker_.recompute();
        follow(tracker_);
        // A click on a name shows the other order, as in Orvanel.
        connect(list().selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (list().selectionModel()->hasSelection()) {
                tracker_.togglePrevious();
                follow(tracker_);
            }
        });
        // The keys come to the window, not to the list.
        list().setFocusPolicy(Qt::NoFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return) {
            tracker_.nextPhase();
            follow(tracker_);
        } else if (event->key() == Qt::Key_L) {
            which_ = (which_ + 1) % files_.size();
            std::vector<std::string> lines = split(readAll(files_[which_]));
            std::stable_sort(lines.begin(), lines.end(), caseBlindLess);
            loaded_ = std::move(lines);
            update();
        }
    }

private:
    std::vector<const char*> files_;
    std::size_t which_ = 0;
    orvanel::Tracker tracker_;
    std::vector<std::string> loaded_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Floor floor(std::vector<const char*>(argv + 1, argv + argc));
    floor.show();
    orvanel::tellIdleMoments(floor);
    return QApplication::exec();
}
