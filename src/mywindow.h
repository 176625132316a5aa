// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MYWINDOW_H
#define MYWINDOW_H

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QPair>
#include <QString>
#include <QStringList>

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

private:
    void initUI();
    void setHomeGeometry();

    void HideSubmitName();
    void ShowSubmitMode();
    void HideSubmitMode();
    void ShowTruthDare();
    void HideTruthDare();
    void fitTexts();
    void fitText(QWidget *widget, bool remember = true);
    qreal fittingPointSize(const QWidget *widget, const QString &text, const QFont &regular) const;
    QRect textRoom(const QWidget *widget) const;

    void submitName();
    void startTurns(const QStringList &truthPool, const QStringList &darePool);
    void updateRoster();

    QStringList nameList;
    QString name;
    QString question;
    QStringList truthQuestionList;
    QStringList dareQuestionList;
    // The point size each widget's text fits at, for the font and screen
    // below.
    QHash<QPair<const QWidget *, QString>, qreal> fittedPointSizes;
    QFont fittedSizesFont;
    int fittedSizesDpi = 0;
    qreal fittedSizesPixelRatio = 0;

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
