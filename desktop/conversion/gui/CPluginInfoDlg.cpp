#include "desktop/conversion/gui/CPluginInfoDlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/conversion/CConverterPlugin.h"
#include "palm/DisplayText.h"
#include "platform/registry/NameCompare.h"

CPluginInfoDlg::CPluginInfoDlg(const CConverterPlugin& plugin, QWidget* parent)
    : QDialog(parent), m_extensions(new QComboBox(this)), m_information(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Plug-in Info"));
    setObjectName(QStringLiteral("pluginInfoDlg"));

    // The drop-down list keeps its entries sorted, whatever order the plug-in lists them in.
    std::vector<std::string> extensions = plugin.Extensions();
    std::stable_sort(
        extensions.begin(), extensions.end(),
        [](const std::string& a, const std::string& b) { return CompareNamesNoCase(a, b) < 0; });
    m_extensions->setObjectName(QStringLiteral("control%1").arg(kExtensionsId));
    for (const std::string& extension : extensions) {
        m_extensions->addItem(QString::fromStdString(DisplayText(extension)));
    }
    m_extensions->setCurrentIndex(extensions.empty() ? -1 : 0);

    m_information->setObjectName(QStringLiteral("control%1").arg(kInformationId));
    m_information->setReadOnly(true);
    m_information->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_information->setPlainText(QString::fromStdString(DisplayText(plugin.VendorMessage())));

    auto* group = new QGroupBox(QStringLiteral("Plug-In Info"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("File Extensions supported:"), group));
    groupLayout->addWidget(m_extensions);
    groupLayout->addWidget(new QLabel(QStringLiteral("Information:"), group));
    groupLayout->addWidget(m_information);

    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("button1"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(done, 0, Qt::AlignHCenter);
}
