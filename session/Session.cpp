// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Session.h"

#include "core/Random.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/Commands.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <functional>

namespace orvanel {

QString FailureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& e) {
        return e.Text();
    } catch (const Failure& e) {
        return ToQString(e.Message());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QObject::tr("Unexpected failure");
    }
}

// One change of the roster in the history. Its first redo runs the roster
// command, which tells what it changed; later ones make that change again,
// and undo takes it back, each with its recompute. A command that changed
// nothing is obsolete, so the history drops it at once. What a step raised
// goes to the session, which tells it once the history is done.
class RosterCommand : public QUndoCommand {
public:
    using Perform = std::function<void(RosterChange*)>;

    RosterCommand(Session& session, const QString& text, Perform perform)
        : QUndoCommand(text)
        , session_(session)
        , perform_(std::move(perform))
    { }

    void redo() override
    {
        Step([this] {
            if (perform_) {
                const Perform perform = std::exchange(perform_, nullptr);
                const auto changed = [this] { return change_.removed != change_.added; };
                try {
                    perform(&change_);
                } catch (...) {
                    setObsolete(!changed());
                    throw;
                }
                setObsolete(!changed());
                Done();
                return;
            }
            RedoChange(session_.mutableTracker(), change_);
            Done();
        });
    }

    void undo() override
    {
        Step([this] {
            UndoChange(session_.mutableTracker(), change_);
            Undone();
        });
    }

protected:
    // After the roster became the change's, and after it was taken back.
    virtual void Done() { }
    virtual void Undone() { }

private:
    void Step(const std::function<void()>& step)
    {
        try {
            step();
        } catch (...) {
            session_.keepFailure(std::current_exception());
        }
    }

protected:
    Session& session_;

private:
    Perform perform_;
    RosterChange change_;
};

namespace {

QString NameText(std::string_view name)
{
    return ToQString(name);
}

// A Load also gives the roster the file's name, and its undo the old one.
class LoadRosterCommand : public RosterCommand {
public:
    LoadRosterCommand(Session& session, const FileName& file, LoadOutcome& told)
        : RosterCommand(session, QObject::tr("Load %1").arg(DisplayName(file.substr(file.rfind('/') + 1))),
            [this, file, &told](RosterChange* change) {
                const LoadOutcome outcome = LoadCommand(session_.mutableTracker(), file, change);
                told.replaced = outcome.replaced;
                told.whole = outcome.whole;
                // Only a whole file names the roster: a part saved over
                // the file would drop the rest.
                loaded_ = outcome.whole ? file : FileName();
                outcome.RaiseFailure();
            })
        , before_(session.fileName())
    { }

protected:
    void Done() override { session_.setFileName(loaded_); }
    void Undone() override { session_.setFileName(before_); }

private:
    FileName before_;
    FileName loaded_;
};

} // namespace

Session::Session(std::unique_ptr<RandomSource> random, QObject* parent)
    : QObject(parent)
    , tracker_(std::make_unique<Tracker>(std::move(random)))
    , history_(new QUndoStack(this))
{
    history_->setUndoLimit(kUndoLimit);
    tracker_->SetRosterObserver(this);
    tracker_->SetChangeListener([this] { emit turnChanged(); });
    connect(history_, &QUndoStack::cleanChanged, this, [this] {
        if (std::exchange(saved_, isSaved()) != saved_)
            emit savedChanged(saved_);
    });
    // An undo or redo through the history's own actions tells its failure.
    connect(history_, &QUndoStack::indexChanged, this, [this] {
        if (!running_ && failure_)
            emit failed(FailureMessage(std::exchange(failure_, nullptr)));
    });
}

Session::~Session()
{
    tracker_->SetRosterObserver(nullptr);
    tracker_->SetChangeListener(nullptr);
}

bool Session::isSaved() const
{
    return history_->isClean();
}

void Session::keepFailure(std::exception_ptr failure)
{
    if (!failure_)
        failure_ = std::move(failure);
}

void Session::raiseFailure()
{
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Session::setFileName(const FileName& name)
{
    if (fileName_ == name)
        return;
    fileName_ = name;
    emit fileNameChanged();
}

void Session::run(RosterCommand* command)
{
    running_ = true;
    history_->push(command);
    running_ = false;
    raiseFailure();
}

LoadOutcome Session::start(const std::optional<FileName>& roster)
{
    tracker_->StartTracker();
    // The same as a Load of the one argument, with nothing to undo.
    LoadOutcome outcome;
    try {
        outcome = LoadCommand(*tracker_, roster);
    } catch (...) {
        outcome.failure = std::current_exception();
        return outcome;
    }
    followLoad(outcome.whole ? roster.value_or(FileName()) : FileName(), outcome.whole || !roster);
    return outcome;
}

void Session::followLoad(const FileName& name, bool whole)
{
    if (whole) {
        setFileName(name);
        history_->setClean();
    } else {
        // A new roster that holds what no file holds: unsaved.
        setFileName(FileName());
        history_->resetClean();
    }
    if (std::exchange(saved_, isSaved()) != saved_)
        emit savedChanged(saved_);
}

void Session::addCharacter(std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    const std::string kept(name);
    run(new RosterCommand(
        *this, tr("Add %1").arg(NameText(name)), [this, kept, speed, dexterity](RosterChange* change) {
            AddCharacter(*tracker_, kept, speed, dexterity, change);
        }));
}

void Session::deleteCharacter(int index)
{
    if (index < 0 || index >= tracker_->LineCount()) {
        // Nothing selected: the order is built anew all the same.
        DeleteCharacter(*tracker_, index);
        return;
    }
    run(new RosterCommand(*this, tr("Delete %1").arg(NameText(NameOf(tracker_->LineAt(index)))),
        [this, index](RosterChange* change) { DeleteCharacter(*tracker_, index, change); }));
}

void Session::editCharacter(int index, std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    const std::string kept(name);
    run(new RosterCommand(
        *this, tr("Edit %1").arg(NameText(name)), [this, index, kept, speed, dexterity](RosterChange* change) {
            ReplaceCharacter(*tracker_, index, kept, speed, dexterity, change);
        }));
}

LoadOutcome Session::load(const std::optional<FileName>& chosen)
{
    if (!chosen) {
        // A cancelled dialog builds the order anew and changes nothing else.
        return LoadCommand(*tracker_, std::nullopt);
    }
    LoadOutcome told;
    running_ = true;
    history_->push(new LoadRosterCommand(*this, *chosen, told));
    running_ = false;
    // The roster's name and saved state follow the file; a file that could
    // not be opened left both as they were.
    if (told.replaced)
        followLoad(told.whole ? *chosen : FileName(), told.whole);
    told.failure = std::exchange(failure_, nullptr);
    return told;
}

std::optional<FileError> Session::save(const FileName& chosen)
{
    auto unsynced = SaveCommand(*tracker_, chosen);
    // What Save wrote: the name with ".orv".
    setFileName(RosterFileName(chosen));
    history_->setClean();
    return unsynced;
}

void Session::nextPhase()
{
    tracker_->NextPhase();
}

void Session::resetPhase()
{
    tracker_->ResetPhase();
}

bool Session::togglePrevious()
{
    return tracker_->TogglePrevious();
}

void Session::undo()
{
    running_ = true;
    history_->undo();
    running_ = false;
    raiseFailure();
}

void Session::redo()
{
    running_ = true;
    history_->redo();
    running_ = false;
    raiseFailure();
}

} // namespace orvanel
