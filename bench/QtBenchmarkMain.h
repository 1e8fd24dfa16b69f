#pragma once

// The main function of a benchmark that draws widgets: the QApplication lives on main's stack,
// so that it is destroyed before the program's static objects (a static QApplication crashes
// at exit), and is made offscreen so that no display is needed.
#define ORVANE_QT_BENCHMARK_MAIN()                                                                 \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication application(argc, argv);                                                      \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
