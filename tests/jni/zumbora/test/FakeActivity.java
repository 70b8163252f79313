package zumbora.test;

import java.util.ArrayList;
import java.util.List;

// Stands in for the host activity: records what the game called, exactly as Java got it.
public class FakeActivity {
    private final List<String> calls = new ArrayList<>();

    public synchronized void s() {
        calls.add("s");
    }

    public synchronized void l(String event) {
        if (event.equals("throw")) throw new IllegalStateException("the analytics back-end failed");
        calls.add("l:" + event);
    }

    public synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }
}
