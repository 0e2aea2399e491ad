#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class LinksData;

// One category of a tree node: its title, the running number the tree build gave it and the node
// of its own menu window.
struct CategoryRecord
{
    QString CategoryName;
    qint32 CategoryID = 0;
    std::shared_ptr<LinksData> CategoryClass;
};

// One node of the link tree: the links and categories one menu window shows, in list order.
// Link URLs carry no depth prefix ("-" is a separator). A node is not changed after the build
// that made it.
class LinksData
{
public:
    LinksData();

    // The CategoryID under which this node hangs in its parent; 0 for the root.
    qint32 ThisCategoryID = 0;

    void Add_Link(const QString& URL, const QString& LinkName, const QString& Description, qint32 LastVisited,
                  quint8 StartSize);
    void Add_Category(const QString& CategoryName, qint32 CategoryID,
                      const std::shared_ptr<LinksData>& CategoryClass);

    // Copies link `Index` into the out arguments. Outside the array the three texts become
    // "- Error - " and the numbers stay; above the last link but inside the array, empty values.
    void Get_LinkData(qint32 Index, QString& URL, QString& LinkName, QString& Description,
                      qint32& LastVisited, quint8& StartSize) const;
    // Copies category `Index`. Outside the array: CategoryName "- Error -", CategoryID 0 and
    // CategoryClass unchanged.
    void Get_CategoryData(qint32 Index, QString& CategoryName, qint32& CategoryID,
                          std::shared_ptr<LinksData>& CategoryClass) const;

    // Index of the last link / category, -1 when there is none.
    qint32 Get_TotalLinks() const { return m_lastLink; }
    qint32 Get_TotalCategories() const { return m_lastCategory; }

private:
    struct Link
    {
        QString URL;
        QString LinkName;
        QString Description;
        qint32 LastVisited = 0;
        quint8 StartSize = 0;
    };

    std::vector<Link> m_links;
    std::vector<CategoryRecord> m_categories;
    qint32 m_lastLink = -1;
    qint32 m_lastCategory = -1;
};
