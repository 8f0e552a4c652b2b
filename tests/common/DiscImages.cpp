/*
 * Builds a disc image by running an external tool whose program and options follow from the wanted
 * name set. The output and source paths are appended last, after the options of either tool.
 */
#include "common/DiscImages.h"

#include <QProcess>
#include <QStringList>
#include <stdexcept>

void makeDiscImage(const std::string& tree, const std::string& image, ImageNames names)
{
    const QString from = QString::fromStdString(tree);
    const QString to = QString::fromStdString(image);
    QString program = QStringLiteral("genisoimage");
    QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-input-charset"), QStringLiteral("utf-8")};
    switch (names) {
    case ImageNames::rockRidgeAndJoliet:
        // Replaces the whole argument list, since the options set up above are meant for
        // genisoimage.
        program = QStringLiteral("xorriso");
        arguments = QStringList{QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                                QStringLiteral("-R"), QStringLiteral("-J")};
        break;
    case ImageNames::plainLevel1:
        break;
    case ImageNames::joliet:
        arguments << QStringLiteral("-J");
        break;
    case ImageNames::udfBridge:
        arguments << QStringLiteral("-udf") << QStringLiteral("-J");
        break;
    }
    arguments << QStringLiteral("-o") << to << from;
    QProcess tool;
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // waitForFinished() also returns false when the tool could not be started, so a missing
    // program throws here as well as one that runs over 60 seconds, crashes or exits with a
    // nonzero code.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error("cannot make the disc image " + image);
}
