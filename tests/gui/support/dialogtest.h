// The base of the dialog test classes: every test function gets a fresh dialog, shown and
// active, in m_fixture.
#pragma once

#include <QObject>
#include <QTest>
#include <memory>

#include "support/dialogfixture.h"

namespace ft::test {

class DialogTest : public QObject {
    Q_OBJECT

protected slots:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        QVERIFY(m_fixture->Ready());
    }
    void cleanup() { m_fixture.reset(); }

protected:
    std::unique_ptr<DialogFixture> m_fixture;
};

}  // namespace ft::test
