#pragma once

#include "app/startup/datafolder.h"
#include "data/databaseserver.h"

#include <QString>
#include <functional>

class LegacyImport;
class Messages;
class QWidget;

// A start that finds no shop data, in the data folder or on the server
// nurvex.ini names, asks how to begin: new empty data, the earlier version's
// files, or not at all. The earlier files are found by a folder the user
// picks, summed up and confirmed before anything is written, then imported
// with their report shown. Cancelling or a failed import comes back to the
// question and leaves the target as it was.
class FirstStart
{
public:
    // Asks for the folder of the earlier version's files; empty when cancelled.
    using FolderChooser = std::function<QString(QWidget* parent)>;

    FirstStart(Messages& messages, const DataFolder& folder, DatabaseServer server,
               FolderChooser chooseFolder);

    // True when the program may go on to its login: the shop's data is there,
    // new empty data was chosen, or the earlier files were imported. False:
    // the program ends.
    bool run();

private:
    StartChoice ask();
    bool importLegacy();
    bool writeShop(LegacyImport& import, QWidget* parent);

    Messages& m_messages;
    const DataFolder& m_folder;
    DatabaseServer m_server;
    FolderChooser m_chooseFolder;
};
