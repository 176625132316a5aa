// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MYWINDOW_H
#define MYWINDOW_H

#include "textfit.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

// One main window carries the widgets of all its screens as members, next to the players' names
// and the truth and dare questions still held as string lists. Slots and event handlers share this
// state, so what one changes the next one sees. The widget pointers have no default values: they
// must be set before any handler reads them.
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// Runs the whole program: application object, window, event loop.
int window(int argc, char *argv[]);

class MyWindow : public QMainWindow
{
    Q_OBJECT

public:
    MyWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void buttonSubmitNames_clicked();
    void buttonRemoveLastName_clicked();
    void buttonEasy_clicked();
    void buttonMedium_clicked();
    void buttonExtreme_clicked();
    void buttonTruth_clicked();
    void buttonDare_clicked();
    void buttonDone_clicked();
    void textInputName_textChanged(const QString &text);
    void textInputName_inputRejected();

private:
    void initUI();
    void setHomeGeometry();

    void HideSubmitName();
    void ShowSubmitMode();
    void HideSubmitMode();
    void ShowTruthDare();
    void HideTruthDare();
    void fitTexts();

    void submitName();
    void startTurns(const QStringList &truthPool, const QStringList &darePool);
    void updateRoster();
    void describeRoster();

    QStringList nameList;
    QString name;
    QString question;
    QStringList truthQuestionList;
    QStringList dareQuestionList;
    // Remembers sizes by widget address and text for one font and screen, not by box size. A
    // widget resized after its text was remembered would get the old size back, so boxes have to
    // keep their size.
    TextFitter textFitter;

    QLabel *textLabel;
    QLabel *textAllNames;
    QPushButton *buttonSubmitNames;
    QPushButton *buttonRemoveLastName;
    QLineEdit *textInputName;
    QPushButton *buttonEasy;
    QPushButton *buttonMedium;
    QPushButton *buttonExtreme;
    QLabel *textQuestion;
    QLabel *textName;
    QPushButton *buttonDare;
    QPushButton *buttonTruth;
    QPushButton *buttonDone;
};

#endif
