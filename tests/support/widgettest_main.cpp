// The main of every widget test program: widgets run without a display (the
// offscreen platform is chosen before QApplication exists, which also lets
// test discovery run at build time), and numbers are read and shown in the C
// locale unless a test says otherwise.

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
