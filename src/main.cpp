#include "mywindow.h"

int main(int argc, char *argv[])
{
    return window(argc, argv);
}
