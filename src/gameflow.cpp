// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mywindow.h"

#include "announcer.h"
#include "content/pools.h"
#include "surrogates.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

// A uniform draw from a non-empty list, from the system-seeded generator.
const QString &draw(const QStringList &list)
{
    return list.at(QRandomGenerator::global()->bounded(list.size()));
}

} // namespace

void MyWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return)
        return;
    // A button takes Space but leaves Return to its window (it is no dialog's
    // default button), so Return presses the focused one here, once per press
    // as Space does. Never a hidden one.
    auto *button = qobject_cast<QPushButton *>(focusWidget());
    if (button && button->parentWidget() == this && button->isVisibleTo(this)
        && button->isEnabled()) {
        if (!event->isAutoRepeat())
            button->click();
        return;
    }
    // Return from the field (which passes it on) or the window adds the name;
    // only while names are being entered: later the field is out of sight,
    // and a stray Return would add a player nobody can see or remove.
    if (!textInputName->isHidden())
        submitName();
}

void MyWindow::submitName()
{
    const QString inputName = textInputName->text();
    nameList.append(inputName);
    textInputName->clear();
    updateRoster();
}

// maxLength counts UTF-16 units, so the cut at the limit can fall inside a
// character outside the BMP (an emoji, say) and leave half of it behind. That
// half is dropped again: a character that does not fit is refused whole.
void MyWindow::textInputName_textChanged(const QString &text)
{
    if (!text.isValidUtf16()) {
        int cursor = textInputName->cursorPosition();
        // Changes the text again, and is called again for it.
        textInputName->setText(withoutLoneSurrogates(text, &cursor));
        textInputName->setCursorPosition(cursor);
        return;
    }
    // A long name at a large font would scroll out of the field.
    textFitter.fit(textInputName, false);
}

void MyWindow::updateRoster()
{
    textAllNames->setText(tr("Names: ") + nameList.join(QLatin1String(", ")));
    textFitter.fit(textAllNames, false);
    describeRoster();
    Announcer::announceRoster(textAllNames);
}

void MyWindow::describeRoster()
{
    Announcer::describeRoster(textAllNames, nameList.isEmpty(), textInputName,
                              buttonRemoveLastName);
}

// The field refuses keys past its length without a sound or a sign.
void MyWindow::textInputName_inputRejected()
{
    if (textInputName->text().size() >= textInputName->maxLength())
        Announcer::describeFullField(textInputName);
}

void MyWindow::buttonRemoveLastName_clicked()
{
    if (nameList.isEmpty())
        return;
    nameList.removeLast();
    updateRoster();
}

void MyWindow::buttonSubmitNames_clicked()
{
    if (nameList.isEmpty())
        return;
    ShowSubmitMode();
    HideSubmitName();
}

void MyWindow::startTurns(const QStringList &truthPool, const QStringList &darePool)
{
    name = draw(nameList);
    truthQuestionList = truthPool;
    dareQuestionList = darePool;
    ShowTruthDare();
    HideSubmitMode();
}

void MyWindow::buttonEasy_clicked()
{
    startTurns(easyTruthPool(), easyDarePool());
}

void MyWindow::buttonMedium_clicked()
{
    startTurns(mediumTruthPool(), mediumDarePool());
}

void MyWindow::buttonExtreme_clicked()
{
    startTurns(extremeTruthPool(), extremeDarePool());
}

void MyWindow::buttonTruth_clicked()
{
    question = draw(truthQuestionList);
    HideTruthDare();
}

void MyWindow::buttonDare_clicked()
{
    question = draw(dareQuestionList);
    HideTruthDare();
}

void MyWindow::buttonDone_clicked()
{
    name = draw(nameList);
    ShowTruthDare();
}
