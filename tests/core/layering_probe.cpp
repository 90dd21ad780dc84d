// Must not build: the core library brings no window headers with it.
#include <QWidget>

int layeringProbe() {
    return sizeof(QWidget);
}
