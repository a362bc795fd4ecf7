#include "platform/EventLoopTurn.h"

#include <QCoreApplication>

void LetEventLoopTurn()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
