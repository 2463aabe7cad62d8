#pragma once

#include <QWidget>
#include <QtCore/qcontainerfwd.h>
#include <memory>

class QDialog;
class QFileDialog;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace orvanel {

class RandomSource;
class TAboutBox;
class TForm2;
class TForm3;
class Tracker;

// The main window: the phase, the names that act in it, and the buttons
// that start every operation. It owns the tracker the dialogs work on.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Runs FormCreate: starts the tracker, loads the roster named by the one
    // command-line argument, and builds the first order.
    explicit TForm1(
        const QStringList& arguments, std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    void SetDialogs(TForm2* addCharacter, TForm3* editCharacters, TAboutBox* about);
    Tracker& tracker() { return *tracker_; }

    // Controls, named after the form layout.
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* ListBox4;
    QPushButton* Button2;
    QPushButton* BitBtn4;
    QFrame* Bevel1;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QPushButton* BitBtn5;
    QPushButton* BitBtn1;
    // The file dialogs of Load and Save; made on first use, since building
    // one takes longer than the rest of start-up together.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();

    void DecodePhase();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void Button2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void Button5Click();
    void Button6Click();
    void BitBtn2Click();
    void ListBox4Click();
    void BitBtn5Click();
    void BitBtn1Click();

    void ShowTrackerState();
    void ShowModalKeepingFocus(QDialog* dialog);

    std::unique_ptr<Tracker> tracker_;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TAboutBox* AboutBox = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    QString lastOpened_;
    QString lastSaved_;
};

} // namespace orvanel
