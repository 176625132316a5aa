// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mywindow.h"

#include "announcer.h"
#include "appid.h"
#include "appicon.h"
#include "appsetup.h"
#include "pixelgridstyle.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QRect homeGeometry(10, 50, 300, 200);

QLabel *setUpLabel(QLabel *label, const char *objectName, const QString &text,
                   const QRect &geometry)
{
    label->setObjectName(QLatin1String(objectName));
    label->setText(text);
    label->setGeometry(geometry);
    // Names and prompts are shown as typed, never interpreted as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *createLabel(QWidget *parent, const char *objectName, const QString &text,
                    const QRect &geometry)
{
    return setUpLabel(new QLabel(parent), objectName, text, geometry);
}

QPushButton *createButton(QWidget *parent, const char *objectName, const QString &text,
                          const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    return button;
}

} // namespace

int window(int argc, char *argv[])
{
    setUpApplication();
    QApplication app(argc, argv);
    // The desktop's style, with texts on whole screen pixels at any scale.
    QApplication::setStyle(new PixelGridStyle);
    // Names the application as its window is named. The accessibility tree
    // takes the application's name, not its display name; on X11 the name is
    // only WM_CLASS's class part, and the instance part that the desktop
    // entry's StartupWMClass matches stays the program's file name.
    QGuiApplication::setApplicationName(QStringLiteral("Truth or Dare"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Truth or Dare"));
    // Lets the desktop match the window to its menu entry (on Wayland above all).
    QGuiApplication::setDesktopFileName(appId());
    QApplication::setWindowIcon(appIcon());
    MyWindow myWindow;
    myWindow.show();
    return app.exec();
}

MyWindow::MyWindow()
    : QMainWindow(nullptr)
{
    initUI();
}

void MyWindow::initUI()
{
    setHomeGeometry();
    setWindowTitle(tr("Truth or Dare"));
    nameList.clear();
    // Every widget is placed by hand. The main-window layout (for a menu bar,
    // toolbars, docks and a central widget this window never has) would still
    // be redone each time a widget is shown, which is half of a turn's work.
    layout()->setEnabled(false);

    // Creation order is also stacking and focus order.
    textLabel = createLabel(this, "textLabel", tr("Name:"), QRect(40, 20, 50, 30));

    // Qt makes a label's accessible interface with its first text: the label
    // is made the roster before then.
    textAllNames = new QLabel(this);
    Announcer::setRoster(textAllNames);
    setUpLabel(textAllNames, "textAllNames", tr("Names:"), QRect(40, 130, 250, 100));
    textAllNames->setWordWrap(true);
    textAllNames->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    buttonSubmitNames = createButton(this, "buttonSubmitNames", tr("Submit all Names"),
                                     QRect(75, 60, 150, 30));
    connect(buttonSubmitNames, &QPushButton::clicked, this, &MyWindow::buttonSubmitNames_clicked);

    buttonRemoveLastName = createButton(this, "buttonRemoveLastName", tr("Remove last Name"),
                                        QRect(75, 90, 150, 30));
    buttonRemoveLastName->setVisible(true);
    connect(buttonRemoveLastName, &QPushButton::clicked,
            this, &MyWindow::buttonRemoveLastName_clicked);

    textInputName = new QLineEdit(this);
    textInputName->setObjectName(QStringLiteral("textInputName"));
    textInputName->setGeometry(80, 20, 170, 30);
    textInputName->setMaxLength(20);
    connect(textInputName, &QLineEdit::textChanged,
            this, &MyWindow::textInputName_textChanged);
    connect(textInputName, &QLineEdit::inputRejected,
            this, &MyWindow::textInputName_inputRejected);
    textLabel->setBuddy(textInputName);

    buttonEasy = createButton(this, "buttonEasy", tr("Easy"), QRect(75, 40, 150, 30));
    buttonEasy->setVisible(false);
    connect(buttonEasy, &QPushButton::clicked, this, &MyWindow::buttonEasy_clicked);

    buttonMedium = createButton(this, "buttonMedium", tr("Medium"), QRect(75, 80, 150, 30));
    buttonMedium->setVisible(false);
    connect(buttonMedium, &QPushButton::clicked, this, &MyWindow::buttonMedium_clicked);

    buttonExtreme = createButton(this, "buttonExtreme", tr("Extreme"), QRect(75, 120, 150, 30));
    buttonExtreme->setVisible(false);
    connect(buttonExtreme, &QPushButton::clicked, this, &MyWindow::buttonExtreme_clicked);
    Announcer::describeLevels(buttonEasy, buttonMedium, buttonExtreme);

    textQuestion = createLabel(this, "textQuestion", QStringLiteral("{vraag}"),
                               QRect(50, 30, 250, 50));
    textQuestion->setWordWrap(true);
    textQuestion->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    textQuestion->setVisible(false);

    textName = createLabel(this, "textName", QStringLiteral("{Naam}"), QRect(50, 10, 250, 20));
    textName->setVisible(false);

    buttonDare = createButton(this, "buttonDare", tr("Dare"), QRect(50, 100, 100, 30));
    buttonDare->setVisible(false);
    connect(buttonDare, &QPushButton::clicked, this, &MyWindow::buttonDare_clicked);

    buttonTruth = createButton(this, "buttonTruth", tr("Truth"), QRect(150, 100, 100, 30));
    buttonTruth->setVisible(false);
    connect(buttonTruth, &QPushButton::clicked, this, &MyWindow::buttonTruth_clicked);

    buttonDone = createButton(this, "buttonDone", QStringLiteral("klik hier om verder te gaan."),
                              QRect(50, 100, 200, 30));
    buttonDone->setVisible(false);
    connect(buttonDone, &QPushButton::clicked, this, &MyWindow::buttonDone_clicked);

    // The field lies over the right end of its caption, and the roster
    // reaches below the window's lower edge.
    textFitter.setVisiblePart(textLabel, QRect(0, 0, textInputName->x() - textLabel->x(),
                                               textLabel->height()));
    textFitter.setVisiblePart(textAllNames, QRect(textAllNames->mapFrom(this, QPoint(0, 0)),
                                                  homeGeometry.size()));
    fitTexts();
    describeRoster();
    // Typing starts in the field; it takes the focus when the window comes up.
    textInputName->setFocus();
}

void MyWindow::setHomeGeometry()
{
    setGeometry(homeGeometry);
}

void MyWindow::HideSubmitName()
{
    textAllNames->hide();
    textLabel->hide();
    textInputName->hide();
    buttonSubmitNames->hide();
    buttonRemoveLastName->hide();
    setHomeGeometry();
}

void MyWindow::ShowSubmitMode()
{
    buttonEasy->show();
    buttonMedium->show();
    buttonExtreme->show();
    // Away from the field before it is hidden, so that no hidden widget
    // keeps the keyboard.
    buttonEasy->setFocus();
    setHomeGeometry();
}

void MyWindow::HideSubmitMode()
{
    buttonEasy->hide();
    buttonMedium->hide();
    buttonExtreme->hide();
    setHomeGeometry();
}

void MyWindow::ShowTruthDare()
{
    buttonDare->show();
    buttonTruth->show();
    textName->show();
    textName->setText(name);
    textFitter.fit(textName);
    // Before the focus moves, so that the focus brings it.
    Announcer::describeTurn(name, buttonDare, buttonTruth);
    buttonDare->setFocus();
    textQuestion->hide();
    buttonDone->hide();
    setHomeGeometry();
}

void MyWindow::HideTruthDare()
{
    buttonDare->hide();
    buttonTruth->hide();
    textQuestion->setText(question);
    textFitter.fit(textQuestion);
    Announcer::describePrompt(name, question, buttonDone);
    textQuestion->show();
    buttonDone->show();
    // Hiding the focused "Dare" or "Truth" finds nothing on view to move to.
    buttonDone->setFocus();
    setHomeGeometry();
}

void MyWindow::changeEvent(QEvent *event)
{
    // A new desktop font: every text is fitted to its box anew.
    if (event->type() == QEvent::FontChange)
        fitTexts();
    QMainWindow::changeEvent(event);
}

void MyWindow::fitTexts()
{
    QWidget *const widgets[] = {textLabel, textAllNames, buttonSubmitNames, buttonRemoveLastName,
                                textInputName, buttonEasy, buttonMedium, buttonExtreme,
                                textQuestion, textName, buttonDare, buttonTruth, buttonDone};
    // What players type is not remembered; the rest are captions and drawn texts.
    for (QWidget *widget : widgets)
        textFitter.fitWhenShown(widget, widget != textInputName && widget != textAllNames);
}
