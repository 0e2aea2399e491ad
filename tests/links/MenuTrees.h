#pragma once

#include "links/LinksData.h"

#include <QString>

#include <initializer_list>
#include <memory>

namespace menutrees {

// One entry of a test node: a link, a separator or a category with its own node.
struct Item
{
    enum Kind { Link, Separator, Category } kind = Link;
    QString name;
    QString url;
    QString description;
    quint8 startSize = 0;
    std::shared_ptr<LinksData> child;
};

inline std::shared_ptr<LinksData> emptyNode()
{
    return std::make_shared<LinksData>();
}

// A link named `name` whose command is `url` (the name itself when none is given).
inline Item entry(const QString& name, const QString& url = {}, const QString& description = {},
                  quint8 startSize = 0)
{
    return Item{Item::Link, name, url.isEmpty() ? name : url, description, startSize, nullptr};
}

inline Item sep(const QString& name = QStringLiteral("-------------"))
{
    return Item{Item::Separator, name, QStringLiteral("-"), {}, 0, nullptr};
}

inline Item cat(const QString& name, std::shared_ptr<LinksData> child = emptyNode())
{
    return Item{Item::Category, name, {}, {}, 0, std::move(child)};
}

// A node with the links and separators in order, and the categories in order.
inline std::shared_ptr<LinksData> node(std::initializer_list<Item> items)
{
    auto n = std::make_shared<LinksData>();
    qint32 id = 1;
    for (const Item& i : items) {
        if (i.kind == Item::Category)
            n->Add_Category(i.name, id++, i.child);
        else
            n->Add_Link(i.url, i.name, i.description, 0, i.startSize);
    }
    return n;
}

// 30 links and 10 categories, one link with a caption of 80 characters.
inline std::shared_ptr<LinksData> fortyRows()
{
    auto n = std::make_shared<LinksData>();
    for (int i = 0; i < 30; ++i) {
        const QString name = i == 7 ? QString(80, QLatin1Char('w')) : QStringLiteral("Link %1").arg(i);
        n->Add_Link(QStringLiteral("https://example.com/%1").arg(i), name, {}, 0, 0);
    }
    for (int k = 0; k < 10; ++k)
        n->Add_Category(QStringLiteral("Group %1").arg(k), k + 1, node({entry("x")}));
    return n;
}

} // namespace menutrees
