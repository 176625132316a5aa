#ifndef INTERRUPT_H
#define INTERRUPT_H

#include <sys/types.h>

// Child processes that an interrupted benchmark (Ctrl-C, SIGTERM, SIGHUP)
// ends and reaps before it goes, so none is left running or unreaped.
void installInterruptHandler();
void watchChild(pid_t pid);
void unwatchChild(pid_t pid);

#endif
