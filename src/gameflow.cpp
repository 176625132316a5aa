#include "mywindow.h"

#include "content/pools.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
    // Only while names are being entered: later the field is out of sight, and
    // a stray Return would add a player nobody can see or remove.
    if (event->key() == Qt::Key_Return && !textInputName->isHidden())
        submitName();
}

void MyWindow::submitName()
{
    const QString inputName = textInputName->text();
    nameList.append(inputName);
    textInputName->clear();
    updateRoster();
}

void MyWindow::updateRoster()
{
    textAllNames->setText(tr("Names: ") + nameList.join(QLatin1String(", ")));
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
