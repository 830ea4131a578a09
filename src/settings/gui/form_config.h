#pragma once
// The settings and backup dialog: the product catalogue as text, the
// customer-number suggestion, backup of the data folder and restore from a
// backup folder.
#include "platform/text_file.h"
#include "settings/config_texts.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace settings {

class TFormConfig : public QDialog {
    Q_OBJECT

public:
    explicit TFormConfig(QWidget* parent = nullptr);

    // ---- Set by the opener before showing --------------------------------
    QString DataPfad; // the data folder, ending with '/'
    QString ProdFile; // the product catalogue
    int Sprache = 0;  // 0 German, any other English
    // Asked before a restore replaces files; false keeps the files as they
    // are (the opener's chance to deal with unsaved edits).
    std::function<bool()> BeforeRestore;

    // ---- Read by the opener afterwards -----------------------------------
    // CheckBox1: the number suggestion, ticked by the opener, read back.
    bool RestoreDone = false; // files of the data folder were replaced in this showing

    // ---- Controls --------------------------------------------------------
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoArtikel = nullptr;
    QLabel* LabelPfad = nullptr;
    QLineEdit* EditPfad = nullptr;
    QToolButton* BitBtn4 = nullptr; // open the data folder
    QLabel* LabelBackup = nullptr;
    QLineEdit* EditBackup = nullptr;
    QToolButton* BitBtn5 = nullptr; // open the backup folder
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // create backup
    QPushButton* BitBtn3 = nullptr; // restore
    QPushButton* BitBtn6 = nullptr; // save settings
    QPushButton* BitBtn2 = nullptr; // quit

    ConfigTexts Texts;

    int ShowModal();
    void FormShow();
    void FormClose();
    void FormKeyDown(int key);
    void ApplyLanguage();
    void LoadBackupPath();
    void SaveBackupPath();
    void LoadCatalogueText();
    bool SaveCatalogueText(); // false when the write failed
    void CreateBackup();
    void RestoreBackup();
    void BitBtn1Click() { CreateBackup(); }
    void BitBtn3Click() { RestoreBackup(); }
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn2Click();

    QString backupInfPath() const { return m_backupInf; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void openFolderOf(const QLineEdit* field);
    void showProgress(int position, int total);
    // The time of a folder's customer file as the questions show it.
    QString customerFileTime(const QString& folder) const;
    // Keeps the files about to be replaced in the folder (see
    // keepReplacedFiles): the folder they went to, "" when there were none,
    // nullopt (after an error box) when they could not be kept.
    std::optional<QString> keepBeforeReplacing(const QString& folder, const QStringList& names);

    QString m_backupInf;
    platform::TextFormat m_catalogueFormat;
};

} // namespace settings
