#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvanel {

class TForm4;
class Tracker;

// The Edit Characters dialog. Entry i of its name list is the name of roster
// line i; every operation goes by the selected index in both.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(Tracker& tracker, QWidget* parent = nullptr);
    void SetEditor(TForm4* editor) { Form4 = editor; }

    // The selected entry of the name list, or -1.
    int SelectedIndex() const;
    // Puts a new name at index, where the editor replaced the line.
    void ReplaceName(int index, const QString& name);

    QListWidget* ListBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void ListBox1Click();
    void BitBtn1Click();
    void BitBtn3Click();

    Tracker& tracker_;
    TForm4* Form4 = nullptr;
};

} // namespace orvanel
