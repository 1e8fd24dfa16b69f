#include "desktop/views/PaneConnections.h"

#include "desktop/views/CFilesView.h"
#include "desktop/views/CFoldersView.h"

void ConnectPanes(CFoldersView& folders, CFilesView& files) {
    QObject::connect(&folders, &CFoldersView::FilterChosen, &files, &CFilesView::SetFilter);
    QObject::connect(&folders, &CFoldersView::FilesMoved, &files, &CFilesView::RebuildListing);
    QObject::connect(&folders, &CFoldersView::FolderFilesAdded, &files,
                     &CFilesView::FollowFolderFiles);
    QObject::connect(&folders, &CFoldersView::FolderTreeChanged, &files,
                     &CFilesView::FollowFolderTree);
    QObject::connect(&files, &CFilesView::ChildFolderOpened, &folders,
                     &CFoldersView::OpenChildFolder);
    QObject::connect(&files, &CFilesView::ParentFolderOpened, &folders,
                     &CFoldersView::OpenParentFolder);
    QObject::connect(&folders, &CFoldersView::ParentFolderEntered, &files,
                     &CFilesView::SelectFolderRow);
}
