// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the desktop's footprint: a bare Qt window moving two discs round its centre
// at 100 Hz, each tick repainting only the areas they leave and take. Shown maximised, as the
// desktop's window is, so that both hold a backing store of the same size.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

class TTwoDiscs : public QWidget {
public:
    TTwoDiscs() {
        setWindowTitle(QStringLiteral("Zwei Scheiben"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&Ticks, &QTimer::timeout, this, &TTwoDiscs::Step);
        Ticks.start(10);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(Star);
        painter.setBrush(Qt::cyan);
        painter.drawEllipse(Planet);
    }

private:
    void Step() {
        const QRect oldStar = Star;
        const QRect oldPlanet = Planet;
        Angle += 0.02;
        const int cx = width() / 2;
        const int cy = height() / 2;
        Star.moveCenter({cx - int(std::lround(20 * std::cos(Angle))),
                         cy - int(std::lround(20 * std::sin(Angle)))});
        Planet.moveCenter({cx + int(std::lround(200 * std::cos(Angle))),
                           cy + int(std::lround(200 * std::sin(Angle)))});
        update(QRegion(oldStar) + oldPlanet + Star + Planet);
    }

    QTimer Ticks;
    double Angle = 0;
    QRect Star{0, 0, 60, 60};
    QRect Planet{0, 0, 20, 20};
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TTwoDiscs window;
    window.showMaximized();
    return application.exec();
}
