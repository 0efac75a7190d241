#pragma once
// A radio-control client on loopback: starts the station's line server on a free port of the
// first address and connects to it.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>

#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "ui/TForm1.h"

struct LineClient {
    QTcpSocket socket;

    // Starts the server and connects; the greeting is read.
    void connect(TForm1& form)
    {
        TFormTCPIP& w = *form.FormTCPIP;
        w.edtPort->setText(QStringLiteral("0"));
        w.SetTicked(0, true);
        w.lbIPsClick();
        w.btnStartServer->click();
        ASSERT_TRUE(w.ServerRunning);
        join(form);
    }
    // Connects to the server already running; the greeting is read.
    void join(TForm1& form)
    {
        socket.connectToHost(QHostAddress::LocalHost, form.IdTCPServer->serverPort());
        ASSERT_EQ(nextLine(), "Connected to UNIFREQ V2.5.4\r\n");
    }
    QByteArray nextLine()
    {
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000))
            return "(nothing)";
        return socket.readLine();
    }
};
