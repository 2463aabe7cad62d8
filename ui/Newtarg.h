#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvanel {

class NameBox;
class NumberBox;
class SpinButton;
class Tracker;

// The Add Character dialog. Its boxes keep what they held from one opening
// to the next, so a run of similar characters needs only what differs.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(Tracker& tracker, QWidget* parent = nullptr);

    QLabel* Label1;
    NameBox* Edit1;
    NumberBox* SpinEdit1;
    SpinButton* SpinButton1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    NumberBox* SpinEdit2;
    QLabel* Label6;
    SpinButton* SpinButton2;
    QLabel* Label7;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void SpinButton2UpClick();
    void SpinButton2DownClick();
    void BitBtn1Click();
    void BitBtn2Click();

    Tracker& tracker_;
};

} // namespace orvanel
