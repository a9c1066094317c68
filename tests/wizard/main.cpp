// One executable for the wizard: the test classes run one after the other.

#include <QApplication>
#include <QStandardPaths>

int runNameStepTest(int argc, char **argv);
int runLocationStepTest(int argc, char **argv);
int runSizesStepTest(int argc, char **argv);
int runEquipmentStepsTest(int argc, char **argv);
int runMapTilesTest(int argc, char **argv);
int runVideoGuideTest(int argc, char **argv);
int runPagesTest(int argc, char **argv);

int main(int argc, char **argv)
{
    // Must come before any path is asked for, so that the tests write to Qt's separate test
    // directories.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int failures = 0;
    // A class adds at most one however many of its cases fail, so two failing classes give exit
    // code 2.
    for (auto run : {runNameStepTest, runLocationStepTest, runSizesStepTest, runEquipmentStepsTest, runMapTilesTest,
                     runVideoGuideTest, runPagesTest})
        failures += run(argc, argv) != 0 ? 1 : 0;
    return failures;
}
