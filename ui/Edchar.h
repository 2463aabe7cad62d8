#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvanel {

class NameBox;
class NumberBox;
class SpinButton;
class TForm3;
class Tracker;

// The character editor: changes one character in place, at the index the
// Edit Characters dialog has selected.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    TForm4(Tracker& tracker, TForm3& editCharacters, QWidget* parent = nullptr);

    // "Editing Character " and the name, shown literally.
    void SetCaptionName(const QString& name);

    NumberBox* SpinEdit1;
    NumberBox* SpinEdit2;
    QLabel* Label1;
    SpinButton* SpinButton1;
    QLabel* Label2;
    QLabel* Label3;
    SpinButton* SpinButton2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    NameBox* Edit1;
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

    Tracker& tracker_;
    TForm3& Form3;
};

} // namespace orvanel
