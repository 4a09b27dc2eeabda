// KDE's runner framework (KF5's RunnerModel, the model KRunner's own views were built on) asks
// every runner it finds for each query in turn, then runs the first answer of the last query
// with its default action. Each query's answers are written out as one line of JSON.
import QtQml 2.15
import QtQml.Models 2.15
import QtQuick 2.15
import org.kde.runnermodel 2.0 as RunnerModels

Item {
    property var queries: ["placz", "kotek zzz", ":-P"]
    property int asked: 0

    RunnerModels.RunnerModel {
        id: runner

        onRunningChanged: {
            if (running)
                return;
            var answers = [];
            for (var i = 0; i < rows.count; ++i) {
                var row = rows.objectAt(i);
                answers.push({label: row.label, description: row.description,
                              runner: row.runnerName, type: row.type,
                              relevance: row.relevance, actions: row.actions.length});
            }
            console.log(JSON.stringify({query: query, answers: answers}));
            if (asked < queries.length) {
                query = queries[asked++];
            } else {
                run(0);
                done.start();
            }
        }
    }
    Instantiator {
        id: rows

        model: runner
        delegate: QtObject {
            property var label: model.label
            property var description: model.description
            property var runnerName: model.runnerName
            property var type: model.type
            property var relevance: model.relevance
            property var actions: model.actions
        }
    }
    // Run's call is sent without waiting for an answer.
    Timer {
        id: done

        interval: 1000
        onTriggered: Qt.quit()
    }
    Component.onCompleted: runner.query = queries[asked++]
}
