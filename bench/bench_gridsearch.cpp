// Times the automatic grid search of the pixel-art finder on a 1024 x 1024
// picture of enlarged pixel art (64 x 64 cells of 16 pixels, the first and
// last cells cut), on every thread count from 1 to 8, and checks that each
// count chooses the same settings.
//
//   bench_gridsearch
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThreadPool>
#include <cstdio>

#include "conversion/gridsearch.h"
#include "conversion/pixelartgrid.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator rng(21);
    QImage small(65, 65, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgb(int(rng.bounded(256u)), int(rng.bounded(256u)), int(rng.bounded(256u))));
    QImage big(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            big.setPixel(x, y, small.pixel((x + 8) / 16, (y + 8) / 16));

    int firstTx = -1, firstTy = -1;
    float firstMx = 0, firstMy = 0;
    for (int threads : {1, 2, 4, 8}) {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        int tx = 10, ty = 10;
        float mx = 0.25f, my = 0.25f;
        QElapsedTimer t;
        t.start();
        pixelart::SearchBestSettings(pixelart::Axis::X, big, 4, tx, mx, &pool, threads);
        pixelart::SearchBestSettings(pixelart::Axis::Y, big, 4, ty, my, &pool, threads);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const QImage art = pixelart::PixelArtFromSettings(big, tx, mx, ty, my, 4);
        std::printf("%d thread(s): search of both axes %.1f ms; tx %d mx %.2f ty %d my %.2f; art %dx%d\n", threads,
                    ms, tx, double(mx), ty, double(my), art.width(), art.height());
        if (firstTx < 0) {
            firstTx = tx;
            firstTy = ty;
            firstMx = mx;
            firstMy = my;
        } else if (tx != firstTx || ty != firstTy || mx != firstMx || my != firstMy) {
            std::printf("DIFFERENT SETTINGS than with one thread\n");
            return 1;
        }
    }
    return 0;
}
