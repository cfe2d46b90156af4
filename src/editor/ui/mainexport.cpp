// Commands of the main window that hand the design or the symbol sets to
// another window or file: the XML wrapper of the saved design file and the
// symbol-set editor.
#include <QApplication>
#include <QFileInfo>

#include "document/files/designloader.h"
#include "document/files/xmlexport.h"
#include "document/object/stitch.h"
#include "document/ui/charactersform.h"
#include "editor/ui/mainform.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"

namespace {
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }
}  // namespace

void TFMain::ExportDesignasXML1Click()
{
    if (!StitchDoc)
        return;
    // The XML carries the design file as it is on disk, so only a saved design
    // file will do; an imported chart is not one until it is saved as a design.
    if (!StitchDoc->FileNameAssigned || !StitchDoc->fileSaved() || SaveNeedsDesignFileName(StitchDoc->filename())) {
        showMessage(tr_(QStringLiteral("Please save your design first.")));
        return;
    }
    const QString design = StitchDoc->filename();
    const QString xml = DesignXmlFileName(design);
    if (QFileInfo::exists(xml)) {
        const QString question = tr_(QStringLiteral("XML file already exists, do you want to replace it?"));
        const bool yes = answerQuestion ? answerQuestion(question) == YesNoCancel::Yes : MessageDlgYesNoCancel(question) == 6;
        if (!yes)
            return;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WriteDesignXml(design, xml, &error);
    QApplication::restoreOverrideCursor();
    if (!written)
        throw std::runtime_error(error.toStdString());
    showMessage(tr_(QStringLiteral("XML saved: ")) + xml);
}

// The editor is made on first use and kept, as every window of the program.
void TFMain::Characterseditor1Click()
{
    auto *editor = findChild<TFCharacters *>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor)
        editor = new TFCharacters(this);
    editor->exec();
}
