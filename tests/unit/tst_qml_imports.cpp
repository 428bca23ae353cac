// Every QML file of the app compiles with the modules this machine has (and names the Controls
// style it is drawn with), and so do the toolkit's own views that our dialogs bring up at run
// time (the file dialog used where the desktop offers none). A QML module that the install
// script forgot fails here, not in the user's hands.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

class TestQmlImports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appFiles_data();
    void appFiles();
    void toolkitViews_data();
    void toolkitViews();
};

void TestQmlImports::appFiles_data()
{
    QTest::addColumn<QUrl>("file");
    QDirIterator it(QStringLiteral(":/qt/qml/Liftora"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int found = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(path.mid(QStringLiteral(":/qt/qml/Liftora/").size())))
            << QUrl(QStringLiteral("qrc") + path);
        ++found;
    }
    // The module's files must be there to be checked at all.
    QVERIFY2(found > 0, "no QML file found in the Liftora module");
}

void TestQmlImports::appFiles()
{
    QFETCH(QUrl, file);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QFile source(QLatin1Char(':') + file.path());
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    // Controls by style name only: a plain import loads the platform's default style (Fusion)
    // beside the Basic one the app is drawn with, which costs every start its import.
    static const QRegularExpression plainControls(QStringLiteral(R"(^\s*import\s+QtQuick\.Controls\s*(;|$))"),
                                                  QRegularExpression::MultilineOption);
    QVERIFY2(!plainControls.match(QString::fromUtf8(text)).hasMatch(),
             "imports QtQuick.Controls without naming the Basic style");
    QQmlComponent component(&engine);
    if (text.contains("pragma Singleton")) {
        // A singleton compiles through its module, where it is used.
        const QString name = QFileInfo(file.path()).completeBaseName();
        component.setData(
            QStringLiteral("import QtQml\nimport Liftora\nQtObject { property var probe: %1 }\n").arg(name).toUtf8(),
            QUrl(QStringLiteral("qrc:/singleton-probe.qml")));
        QScopedPointer<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        QVERIFY(probe->property("probe").value<QObject *>());
        return;
    }
    component.loadUrl(file, QQmlComponent::PreferSynchronous);
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
}

void TestQmlImports::toolkitViews_data()
{
    QTest::addColumn<QByteArray>("source");
    // QtQuick.Dialogs draws its own file dialog where the platform has no native one; that view
    // imports Qt.labs.folderlistmodel, which nothing of ours names.
    QTest::newRow("file dialog fallback") << QByteArray("import QtQml\nimport QtQuick.Dialogs.quickimpl\n"
                                                        "import Qt.labs.folderlistmodel\nQtObject { }\n");
}

void TestQmlImports::toolkitViews()
{
    QFETCH(QByteArray, source);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/toolkit-view.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
}

QTEST_MAIN(TestQmlImports)
#include "tst_qml_imports.moc"
